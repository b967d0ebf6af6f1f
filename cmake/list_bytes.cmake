# cmake -DINPUT=FILE -DOUTPUT=FILE -P list_bytes.cmake: writes a file's bytes as the body of a C++ array.
file(READ ${INPUT} digits HEX)
string(REGEX REPLACE "(..)" "0x\\1,\n" bytes "${digits}")
file(WRITE ${OUTPUT} "${bytes}")
