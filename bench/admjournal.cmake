# The journal of administrative practice over a regional year and the
# treasury registry: "Применить" for a department and for the region, the
# import of 20,000 payments and the registration of 10,000.
if(TARGET kestor_adminpractice AND TARGET kestor_testapp)
  kestor_add_bench(bench_admjournal ${CMAKE_CURRENT_LIST_DIR}/bench_admjournal.cpp)
  target_link_libraries(bench_admjournal PRIVATE kestor_adminpractice kestor_testapp Qt6::Widgets)
endif()
