# The object register's statement and counters over 100,000 objects.
kestor_add_bench(bench_register ${CMAKE_CURRENT_LIST_DIR}/bench_register.cpp)
target_link_libraries(bench_register PRIVATE kestor_objects kestor_schema Qt6::Core)
# The journal of attached documents over 20,000 documents of 5,000 objects.
kestor_add_bench(bench_docjournal ${CMAKE_CURRENT_LIST_DIR}/bench_docjournal.cpp)
target_link_libraries(bench_docjournal PRIVATE kestor_documents kestor_schema Qt6::Core)
