# ZIP archives made by an outside tool, in <build>/archives: stored, deflated, and with the sizes behind the data.
set(folder ${PROJECT_BINARY_DIR}/archives)
file(MAKE_DIRECTORY ${folder})
add_custom_command(
    OUTPUT ${folder}/text.txt ${folder}/stored.zip ${folder}/deflated.zip ${folder}/streamed.zip
    COMMAND seq 20000 > text.txt
    COMMAND zip -qX -0 stored.zip text.txt
    COMMAND zip -qX -9 deflated.zip text.txt
    COMMAND zip -qX --force-descriptors streamed.zip text.txt
    WORKING_DIRECTORY ${folder})
add_custom_target(archives DEPENDS ${folder}/text.txt)
