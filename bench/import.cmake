# The register import: generated deliveries of entrepreneurs and of legal entities into a staging
# database, beside the rate of the same rows through prepared inserts alone.
kestor_add_bench(bench_import ${CMAKE_CURRENT_LIST_DIR}/bench_import.cpp)
target_link_libraries(bench_import PRIVATE kestor_organisations kestor_schema Qt6::Core)
