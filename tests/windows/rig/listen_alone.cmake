# Read by CTest, once it has found the cases of program_tests.
list(FILTER program_tests_TESTS INCLUDE REGEX "[.]sound[.]")
if(program_tests_TESTS)
    set_tests_properties(${program_tests_TESTS} PROPERTIES RUN_SERIAL TRUE)
endif()
