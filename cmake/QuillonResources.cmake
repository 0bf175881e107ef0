# quillon_resource_tree(TARGET QRC_NAME DIR PREFIX [COMPILE_QML]) - compiles
# every file below DIR into TARGET as the Qt resource QRC_NAME, each under
# PREFIX followed by its path relative to DIR. The list is read again whenever
# a file is added, so nobody maintains a .qrc by hand; Q_INIT_RESOURCE(QRC_NAME)
# registers it. With COMPILE_QML its QML and JavaScript are also compiled at
# build time into the program, which then loads them without reading or
# writing a run-time cache; the sources stay embedded beside them.
function(quillon_resource_tree target qrc_name dir prefix)
  cmake_parse_arguments(tree "COMPILE_QML" "" "" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
  list(FILTER files EXCLUDE REGEX "(^|/)(CMakeLists\\.txt|README\\.md|[^/]*\\.(cpp|h))$")
  # Image sources are rendered at build time; only their renderings are embedded.
  list(FILTER files EXCLUDE REGEX "^ImageSources/")
  list(SORT files)
  set(qrc "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"${prefix}\">\n")
  foreach(f IN LISTS files)
    string(REPLACE "&" "&amp;" alias "${f}")
    string(APPEND qrc "  <file alias=\"${alias}\">${dir}/${alias}</file>\n")
  endforeach()
  string(APPEND qrc "</qresource>\n</RCC>\n")
  set(qrc_file ${CMAKE_CURRENT_BINARY_DIR}/${qrc_name}.qrc)
  file(CONFIGURE OUTPUT ${qrc_file} CONTENT "${qrc}")
  if(tree_COMPILE_QML)
    # Qt's compiler rewrites its filtered list at every configure, which
    # would make rcc and every program linking the resources run again with
    # nothing changed; an unchanged list keeps the file it had.
    set(filtered ${CMAKE_CURRENT_BINARY_DIR}/${qrc_name}_qmlcache.qrc)
    if(EXISTS ${filtered})
      file(RENAME ${filtered} ${filtered}.previous)
    endif()
    qtquick_compiler_add_resources(compiled ${qrc_file})
    if(EXISTS ${filtered}.previous)
      file(SHA256 ${filtered} now)
      file(SHA256 ${filtered}.previous before)
      if(now STREQUAL before)
        file(RENAME ${filtered}.previous ${filtered})
      else()
        file(REMOVE ${filtered}.previous)
      endif()
    endif()
  else()
    qt5_add_resources(compiled ${qrc_file})
  endif()
  target_sources(${target} PRIVATE ${compiled})
endfunction()
