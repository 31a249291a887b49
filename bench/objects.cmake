# The object register's statement and counters over 100,000 objects.
kestor_add_bench(bench_register ${CMAKE_CURRENT_LIST_DIR}/bench_register.cpp)
target_link_libraries(bench_register PRIVATE kestor_objects kestor_schema Qt6::Core)
