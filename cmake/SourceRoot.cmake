# The folder the project's includes are written from ("player/module/module.h"). There is no
# global include folder: every library publishes this one as its own, so a target reaches
# the project's headers only through the libraries it links.
get_filename_component(QOR_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# qor_source_root_includes(TARGET): TARGET and whoever links it include from the root.
function(qor_source_root_includes target)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${QOR_SOURCE_ROOT})
    else()
        target_include_directories(${target} PUBLIC ${QOR_SOURCE_ROOT})
    endif()
endfunction()
