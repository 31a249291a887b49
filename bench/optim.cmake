# The register optimisation's four steps over 100,000 organisations.
kestor_add_bench(bench_optim ${CMAKE_CURRENT_LIST_DIR}/bench_optim.cpp)
target_link_libraries(bench_optim PRIVATE kestor_organisations kestor_schema Qt6::Core)
