# CPack reads this as it makes the package: the version that the build gave the package's changelog.
file(STRINGS ${CPACK_KQV_VERSION_FILE} CPACK_PACKAGE_VERSION LIMIT_COUNT 1)
set(CPACK_DEBIAN_PACKAGE_VERSION ${CPACK_PACKAGE_VERSION})
