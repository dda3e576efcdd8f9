# The version a build calls itself. The release number is the project version in the top
# CMakeLists.txt, the one place where it is written. A build of the release's own commit, or of
# sources without git (a release tarball), is that number alone; a build of a later commit of a
# git checkout adds how many commits it lies past the release and which commit it is, as in
# 0.2.0+git.5.1a2b3c4d, so that two builds between releases never claim the same version, and a
# package made from one sorts after the release and before the next one.
#
# The release's commit is the newest one that wrote the release number into CMakeLists.txt, so
# that no tag has to travel with a clone.
#
# Used by the top CMakeLists.txt (kestrova_build_version) and, for the tests, as a script:
#   cmake -DSOURCE_DIR=DIR -DRELEASE=X.Y.Z -P KestrovaVersion.cmake
# which prints the version of the sources in DIR.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# Sets `out` to the build's version for the release `release` of the sources in `source_dir`.
# Sets `git_files_out` to the files of git's that change with every commit or checkout (empty
# outside a git checkout), so that the caller can have the version worked out again then.
function(kestrova_version_of source_dir release out git_files_out)
    set(version ${release})
    set(git_files)
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=8 HEAD
            WORKING_DIRECTORY ${source_dir} RESULT_VARIABLE failed OUTPUT_VARIABLE head
            ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        # Only a checkout of these sources counts: a tarball unpacked inside some other git
        # checkout is not one.
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
            WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE top
            ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        file(REAL_PATH "${source_dir}" source_real)
        if(top)
            file(REAL_PATH "${top}" top)
        endif()
        if(NOT failed AND top STREQUAL source_real)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%H
                "-SVERSION ${release} " -- CMakeLists.txt
                WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE released
                ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
            # In a shallow clone the oldest commit it holds seems to write every line of the
            # file; it is the release only where it really is the first commit.
            execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute
                --git-path shallow
                WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE shallow_file
                ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(released AND EXISTS "${shallow_file}")
                file(STRINGS "${shallow_file}" boundary)
                if(released IN_LIST boundary)
                    set(released)
                endif()
            endif()
            if(released)
                execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count ${released}..HEAD
                    WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE since
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
                if(since AND NOT since EQUAL 0)
                    set(version ${release}+git.${since}.${head})
                endif()
            else()
                # A shallow clone may not reach back to the release; the commit still tells
                # which build this is.
                set(version ${release}+git.${head})
            endif()
            foreach(name logs/HEAD HEAD)
                execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute
                    --git-path ${name}
                    WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE path
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
                if(path AND EXISTS ${path})
                    list(APPEND git_files ${path})
                endif()
            endforeach()
        endif()
    endif()
    set(${out} ${version} PARENT_SCOPE)
    set(${git_files_out} ${git_files} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    kestrova_version_of(${SOURCE_DIR} ${RELEASE} version git_files)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${version})
endif()
