# cmake -DBUILD=... -DPREFIX=... -P install_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "the install failed")
endif()
foreach(file bin/tarnavelo bin/tarnavelo-kit share/man/man1/tarnavelo.1
        share/man/man1/tarnavelo-kit.1 share/tarnavelo/dictionary.txt
        share/tarnavelo/t-grid1.dat share/tarnavelo/t-input.txt share/tarnavelo/text.txt
        share/tarnavelo/hakka.txt share/tarnavelo/hakka-text.txt)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "${file} was not installed")
  endif()
endforeach()
foreach(page tarnavelo tarnavelo-kit)
  execute_process(COMMAND groff -man -Tutf8 -ww -z ${PREFIX}/share/man/man1/${page}.1
                  RESULT_VARIABLE rendered ERROR_VARIABLE warnings)
  if(NOT rendered EQUAL 0 OR warnings)
    message(FATAL_ERROR "the manual page ${page}.1 does not render cleanly: ${warnings}")
  endif()
endforeach()
