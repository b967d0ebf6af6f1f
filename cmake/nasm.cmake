find_program(NASM nasm REQUIRED)

# Assembles `source` into the flat binary `output`. Further arguments go to NASM.
# %include paths start at the project's root, as #include paths do.
function(assemble source output)
    cmake_path(GET output PARENT_PATH folder)
    file(MAKE_DIRECTORY ${folder})
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${NASM} -f bin -I ${PROJECT_SOURCE_DIR}/ ${ARGN} -M -MT ${output} -MF ${output}.d ${source}
        COMMAND ${NASM} -f bin -Werror -I ${PROJECT_SOURCE_DIR}/ ${ARGN} -o ${output} ${source}
        DEPENDS ${source}
        DEPFILE ${output}.d
        VERBATIM)
endfunction()

# Assembles every NASM source in and below the given folders and offers each to the C++ of `libraries` as
# a list of byte values, named after the source:
#
#     constexpr uint8_t bootstrap[] = {
#     #include "machine/bios/rom/bootstrap.bytes"
#     };
#
# A file that is only included by others ends in .inc.
function(embed_firmware libraries)
    list(TRANSFORM ARGN APPEND /*.asm)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${ARGN})
    set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/list_bytes.cmake)
    foreach(source IN LISTS sources)
        cmake_path(REMOVE_EXTENSION source OUTPUT_VARIABLE stem)
        set(stem ${PROJECT_BINARY_DIR}/firmware/${stem})
        assemble(${PROJECT_SOURCE_DIR}/${source} ${stem}.bin)
        add_custom_command(
            OUTPUT ${stem}.bytes
            COMMAND ${CMAKE_COMMAND} -DINPUT=${stem}.bin -DOUTPUT=${stem}.bytes -P ${script}
            DEPENDS ${stem}.bin ${script}
            VERBATIM)
        list(APPEND byte_lists ${stem}.bytes)
    endforeach()
    add_custom_target(firmware DEPENDS ${byte_lists})
    foreach(library IN LISTS libraries)
        add_dependencies(${library} firmware)
        target_include_directories(${library} PRIVATE ${PROJECT_BINARY_DIR}/firmware)
    endforeach()
endfunction()
