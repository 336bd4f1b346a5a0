# Fails when a translation is not what `cmake --build build --target
# update_translations` and a translator's finished work leave: lupdate would
# change the file, or an entry is unfinished, or kept for a text the sources
# no longer have.
#   cmake -DLUPDATE=lupdate -DSOURCE_DIR=. -DWORK_DIR=scratch -P translations/check.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(faults "")
foreach(name ormic_en.ts ormic_ru.ts)
    set(committed ${SOURCE_DIR}/translations/${name})
    if(NOT EXISTS ${committed})
        string(APPEND faults "${name} is missing\n")
        continue()
    endif()
    file(COPY ${committed} DESTINATION ${WORK_DIR})
    file(READ ${committed} text)
    foreach(kind unfinished obsolete vanished)
        string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation type=\"${kind}\""
               entries "${text}")
        foreach(entry ${entries})
            string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" source "${entry}")
            string(APPEND faults "${name}: ${kind}: ${source}\n")
        endforeach()
        # Plural entries and the rest the pattern above does not reach.
        string(FIND "${text}" "type=\"${kind}\"" at)
        if(NOT at EQUAL -1 AND NOT entries)
            string(APPEND faults "${name}: an entry is ${kind}\n")
        endif()
    endforeach()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -DLUPDATE=${LUPDATE} -DSOURCE_DIR=${SOURCE_DIR} -DTS_DIR=${WORK_DIR}
                        -P ${SOURCE_DIR}/translations/lupdate.cmake RESULT_VARIABLE updated)
if(NOT updated EQUAL 0)
    string(APPEND faults "lupdate failed\n")
endif()
foreach(name ormic_en.ts ormic_ru.ts)
    if(EXISTS ${SOURCE_DIR}/translations/${name})
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/translations/${name} ${WORK_DIR}/${name}
                        RESULT_VARIABLE differs)
        if(NOT differs EQUAL 0)
            string(APPEND faults "${name} is not current: run the update_translations target\n")
        endif()
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "${faults}")
endif()
