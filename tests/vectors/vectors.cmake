# Each core against instructions recorded on a real 80286: `ctest -L vectors`.
function(add_vectors_test machine core)
    add_tests(vectors_${core} harness_${machine} LABEL vectors
        vectors/vectors_test.cpp vectors/recording.cpp vectors/empty_board.cpp
        vectors/${core}_differences.cpp)
    # The first definition holds, which is that of empty_board.cpp.
    target_link_options(vectors_${core} PRIVATE LINKER:--allow-multiple-definition)
endfunction()

add_vectors_test(pc9821 ia32)
add_vectors_test(pc9801 i286)
