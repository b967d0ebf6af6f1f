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
