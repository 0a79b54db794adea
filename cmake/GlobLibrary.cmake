# qor_folder_library(NAME dependency...): a static library of the folder's .cpp files
# (an interface library while the folder has none yet), including from the source root. On
# Windows an X_windows.cpp takes the place of X.cpp (PlatformSources.cmake).
function(qor_folder_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        qor_platform_sources(${name})
        target_link_libraries(${name} PUBLIC ${ARGN})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
    qor_source_root_includes(${name})
endfunction()
