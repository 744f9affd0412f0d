# cmake -DBINARY=... -DNM=... -DEXPECT=absent|present -P CheckDeveloperCode.cmake
# Looks for the developer screens' classes among the symbols a program defines.
execute_process(COMMAND ${NM} --demangle --defined-only ${BINARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not read the symbols of ${BINARY}")
endif()
string(REGEX MATCHALL "Testing::(AccountApiTesting|AnalyticsApiTesting|AnalyticsTestingLogSpam|QRScannerTesting|DeveloperScreens)[^\n]*"
       found "${symbols}")
list(LENGTH found count)
if(EXPECT STREQUAL "absent" AND count GREATER 0)
  list(GET found 0 first)
  message(FATAL_ERROR "${BINARY} carries developer code (${count} symbols), for one: ${first}")
elseif(EXPECT STREQUAL "present" AND count EQUAL 0)
  message(FATAL_ERROR "${BINARY} has none of the developer screens' symbols")
endif()
message(STATUS "${BINARY}: ${count} developer symbols")
