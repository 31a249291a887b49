# Form 3-GPN and the administrative practice form over generated cases of 30
# departments: the grouped counts, the old per-cell statements, the workbooks
# written from blanks 22 and 23.
kestor_add_bench(bench_admforms ${CMAKE_CURRENT_LIST_DIR}/bench_admforms.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/admforms_reference.cpp ${CMAKE_SOURCE_DIR}/tests/reports/generatedcases.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/form3gpndecisions_reference.cpp ${CMAKE_SOURCE_DIR}/tests/reports/generatedexecution.cpp
  ${CMAKE_SOURCE_DIR}/tests/reports/generatedyear.cpp)
target_link_libraries(bench_admforms PRIVATE kestor_reports kestor_schema)
