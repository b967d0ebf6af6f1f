// The controls of the dialogs that ask about a new disk.
#pragma once

#define IDC_DISK_LABEL 1015
#define IDC_MEDIA_2DD 1016
#define IDC_MEDIA_2HD 1017
#define IDC_MEDIA_144 1018

#define IDC_DISK_SIZE 1019
#define IDC_DISK_SIZE_RANGE 1020

#define IDC_SASI_5MB 1021
#define IDC_SASI_10MB 1022
#define IDC_SASI_15MB 1023
#define IDC_SASI_20MB 1024
#define IDC_SASI_30MB 1025
#define IDC_SASI_40MB 1026
