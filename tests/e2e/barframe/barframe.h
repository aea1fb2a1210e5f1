// Resource ids of the sample frame.
#pragma once

#define IDR_SAMPLEBAR 1
#define ID_SAMPLE_0 40000
#define ID_SAMPLE_1 40001
#define ID_SAMPLE_2 40002
#define ID_SAMPLE_3 40003
#define ID_SAMPLE_4 40004
#define ID_SAMPLE_5 40005
#define ID_SAMPLE_6 40006
#define ID_SAMPLE_7 40007
#define ID_SAMPLE_8 40008
#define ID_SAMPLE_9 40009
