# The journal viewer's fifteen journals over a generated regional year.
kestor_add_bench(bench_viewer ${CMAKE_CURRENT_LIST_DIR}/bench_viewer.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/generatedyear.cpp)
target_link_libraries(bench_viewer PRIVATE kestor_inspections kestor_schema)
