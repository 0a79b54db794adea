# Installs the library: shared (with its soname) and static, the header, a pkg-config file
# and a CMake package (find_package(QorXM) gives QorXM::qorxm, the shared library, and
# QorXM::qorxm_static).
include(CMakePackageConfigHelpers)
set(qorxm_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/QorXM)
install(TARGETS qorxm_shared qorxm_static EXPORT QorXMTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${qorxm_public_include}/qorxm.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${QOR_SOURCE_ROOT}/docs/api.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/qorxm)
install(EXPORT QorXMTargets NAMESPACE QorXM:: DESTINATION ${qorxm_cmake_dir})

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/QorXMConfig.cmake
    "include(CMakeFindDependencyMacro)\n"
    "find_dependency(Threads)\n"
    "include(\"\${CMAKE_CURRENT_LIST_DIR}/QorXMTargets.cmake\")\n")
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QorXMConfigVersion.cmake
    VERSION ${QORXM_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QorXMConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/QorXMConfigVersion.cmake DESTINATION ${qorxm_cmake_dir})

# The .pc file finds the prefix from where it lies, so the installed tree may be moved.
file(RELATIVE_PATH qorxm_pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/qorxm.pc.in ${CMAKE_CURRENT_BINARY_DIR}/qorxm.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qorxm.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
