# The information card over a register list of 20,000 objects.
kestor_add_bench(bench_infmap ${CMAKE_CURRENT_LIST_DIR}/bench_infmap.cpp)
target_link_libraries(bench_infmap PRIVATE kestor_objects kestor_schema Qt6::Core)
