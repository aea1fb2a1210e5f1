# quillet_add_resources(<target> <script.rc>...)
#
# Compiles the resource scripts into one generated source added to <target>, whose
# static initializer registers every resource with the module <target> builds. Call it
# once per target, with all of that module's scripts: ids of icon and cursor images
# are allocated across them. The tool's depfile names the headers the scripts include
# and the images they read, so a change to any of them recompiles.
function(quillet_add_resources target)
  set(scripts)
  foreach(script ${ARGN})
    get_filename_component(path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND scripts ${path})
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND rescomp -o ${out} -d ${out}.d ${scripts}
    DEPENDS rescomp ${scripts}
    DEPFILE ${out}.d
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
