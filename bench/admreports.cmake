# Administrative practice by inspectors (300 inspectors of 30 departments)
# and the budget revenue summary: the grouped counts, the old per-cell
# statements and the workbook written from blank 26.
kestor_add_bench(bench_admreports ${CMAKE_CURRENT_LIST_DIR}/bench_admreports.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/admbyinspector_reference.cpp ${CMAKE_SOURCE_DIR}/tests/reports/practicecases.cpp)
target_link_libraries(bench_admreports PRIVATE kestor_reports kestor_schema)
