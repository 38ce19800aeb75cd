# qm_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [TIMEOUT <s>] [GUI])
# One QtTest executable per unit, run offscreen by CTest.
function(qm_add_test)
  cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  qt_add_executable(tst_${T_NAME} ${T_SOURCES})
  target_link_libraries(tst_${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
  target_include_directories(tst_${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND tst_${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QM_STRICT_LINK_GATE=1;MDB_TOOLS_BIN=${MDBTOOLS_BIN};QM_DATA_DIR=${CMAKE_SOURCE_DIR}/data;QM_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
