# One library per source folder: every .cpp of the folder, linking the folders below it.
set(BREVANE_WARNINGS -Wall -Wextra -Wno-unused-parameter)

function(brevane_library name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${BREVANE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
endfunction()

# One GoogleTest program per test folder, registered test by test with CTest.
function(brevane_tests name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${BREVANE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock)
  if(BREVANE_SANITIZE STREQUAL "thread")
    # Child processes started by the tests must not confuse the sanitizer (see the file).
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/TsanVforkClone.cpp)
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  endif()
  target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
  # The process tests (suites named "...Process") each run programs under an X server with a
  # window manager and wait for windows as a user would; they share one lock so that no two
  # of them compete for the machine at once.
  set(locks ${CMAKE_CURRENT_BINARY_DIR}/${name}_locks.cmake)
  file(WRITE ${locks}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  if(test MATCHES \"Process\\\\.\")\n"
    "    set_tests_properties(\"\${test}\" PROPERTIES RESOURCE_LOCK desktop_session)\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${locks})
endfunction()

# A language pack made at build time from a words text and named data files, embedded into
# target through the Qt resource system as ":/lg/<OUTPUT>".
#   brevane_language_pack(target OUTPUT file NAME name LGID id CODE code APPID id APPVER ver
#                         WORDS file ITEMS name=file ...)
function(brevane_language_pack target)
  cmake_parse_arguments(ARG "" "OUTPUT;NAME;LGID;CODE;APPID;APPVER;WORDS" "ITEMS" ${ARGN})
  set(pack "${CMAKE_CURRENT_BINARY_DIR}/lg/${ARG_OUTPUT}")
  set(depends "${ARG_WORDS}")
  foreach(item IN LISTS ARG_ITEMS)
    string(REGEX REPLACE "^[^=]*=" "" file "${item}")
    list(APPEND depends "${file}")
  endforeach()
  add_custom_command(OUTPUT "${pack}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/lg"
    COMMAND ${BREVANE_TOOL_LAUNCHER} $<TARGET_FILE:brevane_lgpack> "${pack}" "${ARG_NAME}" ${ARG_LGID} ${ARG_CODE} ${ARG_APPID} ${ARG_APPVER} "${ARG_WORDS}"
            ${ARG_ITEMS}
    DEPENDS brevane_lgpack ${depends}
    COMMENT "Making the language pack ${ARG_OUTPUT}")
  string(MAKE_C_IDENTIFIER "${ARG_OUTPUT}" resource)
  qt_add_resources(${target} ${target}_${resource} PREFIX "/lg" BASE "${CMAKE_CURRENT_BINARY_DIR}/lg" FILES "${pack}")
endfunction()
