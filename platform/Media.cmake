# The media player: wave files decoded by libsndfile, played through Qt Multimedia's QAudioSink.
target_sources(platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MediaPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaPlayer.h
)
