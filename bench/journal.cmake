# The journal of inspections over a generated department-year: its first
# page, its counts, and the three journal-wide printouts.
kestor_add_bench(bench_journal ${CMAKE_CURRENT_LIST_DIR}/bench_journal.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/generatedyear.cpp)
target_link_libraries(bench_journal PRIVATE kestor_inspections kestor_schema)
