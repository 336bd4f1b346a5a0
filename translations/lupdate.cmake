# Brings the translations in TS_DIR up to date with the texts of the sources
# under SOURCE_DIR/src:
#   cmake -DLUPDATE=lupdate -DSOURCE_DIR=. -DTS_DIR=translations -P translations/lupdate.cmake
# ormic_en.ts holds every text; ormic_ru.ts only the counted ones, whose
# Russian plural forms the source cannot carry. No line numbers are kept, so
# moving a text leaves the files as they were.
foreach(variable LUPDATE SOURCE_DIR TS_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not given")
    endif()
endforeach()
set(common -silent -locations none -no-ui-lines -source-language ru -extensions cpp,h
    -I ${SOURCE_DIR}/src ${SOURCE_DIR}/src)
execute_process(COMMAND ${LUPDATE} ${common} -target-language en -ts ${TS_DIR}/ormic_en.ts
                RESULT_VARIABLE english)
execute_process(COMMAND ${LUPDATE} ${common} -pluralonly -target-language ru -ts ${TS_DIR}/ormic_ru.ts
                RESULT_VARIABLE russian)
if(NOT english EQUAL 0 OR NOT russian EQUAL 0)
    message(FATAL_ERROR "lupdate failed")
endif()
