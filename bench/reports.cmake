# Form 1-GPN over a generated department-year: the grouped count, the workbook
# written from blank 21, the whole build, and the old per-cell statements.
kestor_add_bench(bench_reports ${CMAKE_CURRENT_LIST_DIR}/bench_reports.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/form1gpn_reference.cpp ${CMAKE_SOURCE_DIR}/tests/reports/generatedyear.cpp)
target_link_libraries(bench_reports PRIVATE kestor_reports kestor_schema)
