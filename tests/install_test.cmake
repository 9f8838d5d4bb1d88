# cmake -DBUILD=... -DPREFIX=... -P install_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "the install failed")
endif()
foreach(file bin/tarnavelo share/man/man1/tarnavelo.1)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "${file} was not installed")
  endif()
endforeach()
execute_process(COMMAND groff -man -Tutf8 -ww -z ${PREFIX}/share/man/man1/tarnavelo.1
                RESULT_VARIABLE rendered ERROR_VARIABLE warnings)
if(NOT rendered EQUAL 0 OR warnings)
  message(FATAL_ERROR "the manual page does not render cleanly: ${warnings}")
endif()
