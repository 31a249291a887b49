# The journal of protected objects over 20,000 generated objects: reading,
# writing and saving each layout.
kestor_add_bench(bench_objectjournal ${CMAKE_CURRENT_LIST_DIR}/bench_objectjournal.cpp)
target_link_libraries(bench_objectjournal PRIVATE kestor_reports kestor_schema)
