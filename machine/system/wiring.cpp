/*
 * Joins the signals of the machine's core to the devices that answer them. For port accesses, each
 * function asks its devices in turn whether they decode the port and passes the access to the
 * first that does. The 16-bit and 32-bit functions report with false or an empty optional that no
 * device took the access. The others look up a device's DMA routines or carry out a service
 * requested through the system port.
 */
#include "machine/core/wiring.h"

#include "audio/chips/codec.h"
#include "display/hardware/egc.h"
#include "machine/bios/disk/disk.h"
#include "machine/board/control/artic.h"
#include "machine/board/control/dip_port.h"
#include "machine/board/control/pci.h"
#include "machine/core/ioport.h"
#include "machine/system/pccore.h"
#include "storage/disk/sasi.h"
#include "storage/floppy/fdc.h"
#include "storage/hostdrive/hostdrv.h"

// The order decides who gets a port that several would decode. A write that none of them decodes
// is dropped.
void ioport_default_out(uint16_t port, uint8_t value) {
    if (codecio_decodes(port)) return codecio_out(port, value);
    if (codecio_decodes_ext(port)) return codecio_out_ext(port, value);
    if (dip_port_decodes(port)) dip_port_write(port, value);
}

// Asks in the same order as the write, so both directions of a port reach the same device.
uint8_t ioport_default_in(uint16_t port) {
    if (codecio_decodes(port)) return codecio_in(port);
    if (codecio_decodes_ext(port)) return codecio_in_ext(port);
    if (dip_port_decodes(port)) return dip_port_read(port);
    return open_bus;
}

// Word writes go to the EGC alone and word reads to the ARTIC alone, so a port can be wide in one
// direction only.
bool wide_port_out16(uint16_t port, uint16_t value) {
    if (!egc_decodes_word(port)) return false;
    egc_out16(port, value);
    return true;
}

std::optional<uint16_t> wide_port_in16(uint16_t port) {
    if (!artic_decodes(port)) return {};
    return artic_read16(port);
}

bool wide_port_out32(uint16_t port, uint32_t value) {
    if (!pci_decodes(port)) return false;
    pci_write32(port, value);
    return true;
}

std::optional<uint32_t> wide_port_in32(uint16_t port) {
    if (!pci_decodes(port)) return {};
    return pci_read32(port);
}

// Saved states depend on this mapping too, as they recognise a routine by comparing it with the
// sets returned here.
const dma_procs& dma_procs_of(dma_device device) {
    switch (device) {
    case dma_device::floppy_1m:
    case dma_device::floppy_640k: return fdc_dma_procs;
    case dma_device::sasi: return sasi_dma_procs;
    case dma_device::codec: return codec_dma_procs;
    default: return dma_no_device;
    }
}

void sysport_perform(sysport_service service) {
    switch (service) {
    // Only raises a flag; the other services run before this function returns.
    case sysport_service::hardware_reset: pccore_reset_request = true; break;
    case sysport_service::hostdrv_open: open_hostdrv(); break;
    case sysport_service::hostdrv_close: close_hostdrv(); break;
    case sysport_service::hostdrv_interrupt: intr_hostdrv(); break;
    case sysport_service::sasi_bios: diskbios_serve_rom(device::hard_disk); break;
    case sysport_service::scsi_bios: diskbios_serve_rom(device::scsi_disk); break;
    case sysport_service::scsi_device: diskbios_serve_rom(device::scsi_device); break;
    }
}
