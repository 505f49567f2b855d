# The package's version and its changelog, made at each build of the package. The version is MAINVERSION (BASE), then
# "+" and the time in UTC of the commit that SOURCE_DIR holds (YYYYMMDD.HHMMSS), or of SOURCE_DATE_EPOCH where that is
# set, as a source package sets it: each build of a later commit sorts above the one before and below the next
# MAINVERSION, and a build of the same commit has the same version, on any machine. A source without either is
# MAINVERSION alone. The changelog bears the same time.
#
#   cmake -DSOURCE_DIR=DIR -DBASE=VERSION -DTEMPLATE=changelog.in -DMAINTAINER=NAME -DOUTPUT=DIR -P package_version.cmake
#       writes OUTPUT/version and OUTPUT/changelog

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    # Only the source's own history: a source unpacked inside another repository is not its commit.
    execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --show-toplevel OUTPUT_VARIABLE top
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    file(REAL_PATH ${SOURCE_DIR} source)
    if(top AND EXISTS ${top})
        file(REAL_PATH ${top} top)
    endif()
    if(top STREQUAL source)
        execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct OUTPUT_VARIABLE commit_time
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(commit_time MATCHES "^[0-9]+$")
            set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
        endif()
    endif()
endif()

set(KQV_PACKAGE_VERSION ${BASE})
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP build_time "%Y%m%d.%H%M%S" UTC)
    string(APPEND KQV_PACKAGE_VERSION "+${build_time}")
endif()
string(TIMESTAMP KQV_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(KQV_MAINTAINER ${MAINTAINER})
file(WRITE ${OUTPUT}/version "${KQV_PACKAGE_VERSION}\n")
configure_file(${TEMPLATE} ${OUTPUT}/changelog @ONLY)
