# Object statistics, data-entry control and the directorate's control table
# over a generated regional database (150,000 objects in 30 departments).
kestor_add_bench(bench_control ${CMAKE_CURRENT_LIST_DIR}/bench_control.cpp)
target_link_libraries(bench_control PRIVATE kestor_reports kestor_schema)
