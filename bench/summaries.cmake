# The supervision summaries over a generated region of 30 departments: the
# grouped counts of the inspection summary and of the summary by departments
# (a week and a year), the workbook of 30 columns, and the old per-cell
# statements of one department.
kestor_add_bench(bench_summaries ${CMAKE_CURRENT_LIST_DIR}/bench_summaries.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/summaries_reference.cpp ${CMAKE_SOURCE_DIR}/tests/reports/generatedyear.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/generatedsummaries.cpp)
target_link_libraries(bench_summaries PRIVATE kestor_reports kestor_schema)
