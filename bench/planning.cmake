# The planning window and its plans over a generated department of 20,000
# objects with five years of inspections.
kestor_add_bench(bench_planning ${CMAKE_CURRENT_LIST_DIR}/bench_planning.cpp)
target_link_libraries(bench_planning PRIVATE kestor_inspections kestor_schema)
