# Form 1-kontrol over a generated regional database of 30 department-years:
# the grouped count, the workbook written from blank 56, the whole build, and
# the one-statement-per-cell count.
kestor_add_bench(bench_kontrol ${CMAKE_CURRENT_LIST_DIR}/bench_kontrol.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/form1kontrol_reference.cpp ${CMAKE_SOURCE_DIR}/tests/reports/form1gpn_reference.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/generatedyear.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/generatedkontrol.cpp)
target_link_libraries(bench_kontrol PRIVATE kestor_reports kestor_schema)
