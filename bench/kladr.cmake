# The street classifier import over a district of 5,000 streets in 400 settlements.
kestor_add_bench(bench_kladr ${CMAKE_CURRENT_LIST_DIR}/bench_kladr.cpp)
target_link_libraries(bench_kladr PRIVATE kestor_objects kestor_schema Qt6::Core)
