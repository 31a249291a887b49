# The merge tool: thirty departments' change sets into one common database.
kestor_add_bench(bench_fusion ${CMAKE_CURRENT_LIST_DIR}/bench_fusion.cpp)
target_link_libraries(bench_fusion PRIVATE kestor_fusion kestor_schema Qt6::Core)
