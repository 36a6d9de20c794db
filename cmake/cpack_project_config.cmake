# Read by cpack before it installs and packs: the tools it runs (strip, the archive writers) take
# their one time from SOURCE_DATE_EPOCH, so it is the build's, whatever the caller's environment
# holds. Without it strip would stamp a Windows image with the clock.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_VQ_SOURCE_DATE_EPOCH})
