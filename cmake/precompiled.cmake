# Precompiled headers for every target of the build. Most translation units
# spend half their compile time in the same Qt, standard and GoogleTest
# headers; these are compiled once per kind of target and reused by all
# targets of that kind:
#   core        Qt Core (and what a target adds that none of these headers use)
#   widgets     Qt Core, Gui and Widgets
#   core_tests, widgets_tests   the same with GoogleTest
# A target is sorted by what it links, directly or through the project's own
# libraries, so a target added anywhere needs nothing here. Targets without
# Qt go without. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without any.
set(KESTOR_PCH_CORE
  <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <set> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QObject>
  <QRegularExpression> <QSet> <QString> <QStringList> <QTemporaryDir> <QTimer> <QVariant> <QVariantMap>)
set(KESTOR_PCH_WIDGETS ${KESTOR_PCH_CORE}
  <QApplication> <QCheckBox> <QComboBox> <QDateEdit> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout>
  <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPlainTextEdit> <QPushButton> <QTabWidget>
  <QTableView> <QToolButton> <QVBoxLayout> <QWidget>)

# The names of everything target links: its own libraries, and what those
# and the imported ones pass on to it.
function(_kestor_linked target out)
  set(seen)
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue)
  endif()
  while(queue)
    list(POP_FRONT queue lib)
    if(lib MATCHES "^\\$<" OR lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(real ${lib} ALIASED_TARGET)
    if(real)
      list(APPEND seen ${real})
      set(lib ${real})
    endif()
    get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND queue ${more})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_kestor_targets dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _kestor_targets(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(kestor_precompile_headers)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  _kestor_targets(${CMAKE_SOURCE_DIR} targets)
  set(donor_dir ${CMAKE_BINARY_DIR}/precompiled)
  file(WRITE ${donor_dir}/empty.cpp "")
  set(kinds core widgets)
  if(TARGET GTest::gtest)
    list(APPEND kinds core_tests widgets_tests)
  endif()
  foreach(kind ${kinds})
    set(donor kestor_pch_${kind})
    add_library(${donor} STATIC ${donor_dir}/empty.cpp)
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF ARCHIVE_OUTPUT_DIRECTORY ${donor_dir})
    if(kind MATCHES "^widgets")
      target_link_libraries(${donor} PRIVATE Qt6::Widgets)
      set(headers ${KESTOR_PCH_WIDGETS})
    else()
      target_link_libraries(${donor} PRIVATE Qt6::Core)
      set(headers ${KESTOR_PCH_CORE})
    endif()
    if(kind MATCHES "_tests$")
      target_link_libraries(${donor} PRIVATE GTest::gtest)
      list(APPEND headers <gtest/gtest.h>)
    endif()
    target_precompile_headers(${donor} PRIVATE ${headers})
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # Without the headers' times in it, a precompiled header made again
      # from the same headers is the same file, and ccache finds the
      # compiles that use it.
      target_compile_options(${donor} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  endforeach()
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    _kestor_linked(${t} linked)
    if("Qt6::Widgets" IN_LIST linked)
      set(kind widgets)
    elseif("Qt6::Core" IN_LIST linked)
      set(kind core)
    else()
      continue()
    endif()
    if("GTest::gtest" IN_LIST linked)
      set(kind ${kind}_tests)
    endif()
    target_precompile_headers(${t} REUSE_FROM kestor_pch_${kind})
  endforeach()
endfunction()
