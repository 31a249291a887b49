kestor_add_bench(bench_db ${CMAKE_CURRENT_LIST_DIR}/bench_db.cpp)
target_link_libraries(bench_db PRIVATE kestor_db kestor_office)
