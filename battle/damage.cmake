# The three vitality amounts: plain C++ with nothing else linked in, so the
# exact arithmetic can be checked on its own.
add_library(drubo_damage STATIC ${CMAKE_CURRENT_SOURCE_DIR}/damage.cpp ${CMAKE_CURRENT_SOURCE_DIR}/damage.h)
target_include_directories(drubo_damage PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
