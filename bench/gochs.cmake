# Forms 10-, 11- and 12-GOCHS over a generated regional database (30
# department-years, every department ticked): the grouped count, the
# workbook written from the blank, the whole build, and the per-cell count.
kestor_add_bench(bench_gochs ${CMAKE_CURRENT_LIST_DIR}/bench_gochs.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/gochsforms_reference.cpp ${CMAKE_SOURCE_DIR}/tests/reports/generatedyear.cpp)
target_link_libraries(bench_gochs PRIVATE kestor_reports kestor_schema)
