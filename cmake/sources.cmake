# Sets `variable` to the C++ sources in and below the given folders.
function(sources_in variable)
    list(TRANSFORM ARGN APPEND /*.cpp)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# Drops from the list `variable` what belongs to the other machine's processor core.
function(keep_own_core variable machine)
    if(machine STREQUAL pc9821)
        list(FILTER ${variable} EXCLUDE REGEX /cpu/i286/)
    else()
        list(FILTER ${variable} EXCLUDE REGEX /cpu/ia32/)
    endif()
    set(${variable} ${${variable}} PARENT_SCOPE)
endfunction()
