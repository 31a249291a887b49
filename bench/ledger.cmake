# The inspectors' ledger and the prosecutor's report over a generated
# regional database of 30 departments: grouped counts, the workbooks written
# from their blanks, and the old per-figure statements for one department.
kestor_add_bench(bench_ledger ${CMAKE_CURRENT_LIST_DIR}/bench_ledger.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/generatedregion.cpp ${CMAKE_SOURCE_DIR}/tests/reports/ledger_reference.cpp)
target_link_libraries(bench_ledger PRIVATE kestor_reports kestor_schema)
