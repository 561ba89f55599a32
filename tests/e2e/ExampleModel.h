#pragma once

// What the simulated station's example configuration looks like to Brelwick.

#include <QString>
#include <QStringList>

// The model a Read makes of TStationConfig::Example().
inline const QString kExampleModel = QStringLiteral(
    "station 2111111\n"
    "device 2111111 real 1 virtual 0 type 0 name [BUOY 7, NORTH*] atontype 5 epfs 1 pos 53.5000000 -8.2500000 acc 1\n"
    "  ch 2087 2088 2087 2088 status 0 threshold 50 ack7 0 offpos 1 synclost 1 dims 5,5,1,1 function 0\n"
    "  msg6[0] FATDMA A 2:0 slot 100 int 2250 B 2:1 slot 300 int 2250 type 0 dest 211000002 addr 1 bin 0 ch 2 fill 0 [1P000Oh1]\n"
    "  msg6[1] FATDMA A 3:30 slot 500 int 4500 B 3:31 slot 500 int 4500 type 0 dest 211000001 addr 1 bin 1 ch 1 fill 4 [0@@8]\n"
    "  msg8[0] RATDMA A 5:0 slot 10 int 600 B 5:1 slot 10 int 600 type 0 dest 0 addr 0 bin 1 ch 2 fill 2 [5E@0000000000000000000000000000000000000000000001]\n"
    "  msg21[0] RATDMA A 24:0 slot 1000 int 360 B 24:3 slot 1000 int 360 type 0 dest 0 addr 0 bin 0 ch 2 fill 0 []\n"
    "  msg21[1] RATDMA A -1:-1 slot -1 int -1 B -1:-1 slot -1 int -1 type 0 dest 0 addr 0 bin 0 ch 2 fill 0 []\n"
    "  msg25[0] RATDMA A 6:15 slot 20 int 900 B 6:16 slot 20 int 900 type 0 dest 0 addr 0 bin 1 ch 2 fill 0 [0@]\n"
    "device 992111112 real 0 virtual 1 type 1 name [WRECK MARK] atontype 19 epfs 1 pos 53.5208333 -8.2750000 acc 1\n"
    "  ch 2087 2088 2087 2088 status 26 threshold 50 ack7 0 offpos 1 synclost 1 dims 1,1,1,1 function 1\n"
    "  msg8[0] RATDMA A 7:0 slot 30 int 360 B 7:0 slot 30 int 360 type 0 dest 0 addr 0 bin 1 ch 2 fill 0 [5E@1]\n"
    "  msg21[0] FATDMA A 0:10 slot 200 int 180 B 0:11 slot 200 int 180 type 0 dest 0 addr 0 bin 0 ch 2 fill 0 []\n"
    "device 992111113 real 0 virtual 2 type 1 name [SYN ^1] atontype 1 epfs 1 pos 53.4833333 -8.2333333 acc 1\n"
    "  ch 2087 2088 2087 2088 status 0 threshold 50 ack7 0 offpos 1 synclost 1 dims 0,0,0,0 function 0\n"
    "  msg21[0] RATDMA A 1:0 slot 300 int 360 B 1:1 slot 300 int 360 type 0 dest 0 addr 0 bin 0 ch 2 fill 0 []\n"
    "gps bsh 1 nmea1 3 m 3 usb 0 nmea2 3 wifi 0 unknown 0 nmea2000 3\n"
    "ais nmea1 1 nmea2 1 m 0 usb 1 wifi 0 nmea2000 0 unknown 1\n"
    "light avail 1 config 1 state 2 lines 1 0\n"
    "racon avail 1 config 2 state 0 lines 1 1\n"
    "repeater avail 1\n"
    "  msg6 ri 0 guard 30 range 0\n"
    "  msg8 ri 3 guard 20 range 0\n"
    "  msg21 ri 1 guard 25 range 12.2\n"
    "  sart ri 2 guard 30 range 0\n"
    "version [AtoN Type 3] [KXRSIM@@] [0001] [SN-4711] [MX-AT3] [2.1.0] [1.2]\n"
    "power 2 avail 1 functiontype avail 1"
);

// What the Write of that model sends, in order.
inline const QStringList kExampleWrite = {
    "$PKXR,GET,GPSCONF*07",
    "$PKXR,SET,GPSCONF,1,0,0,0,0,0,0,0*12",
    "$PKXR,GET,AIS_CONF*47",
    "$PKXR,SET,AIS_CONF,0,0,0,0,0,0,0*4F",
    "$PKXR,DEBUG,LED,0*11",
    "$AIAIQ,AID*31",
    "$AIAID,002111111,0,002111111,R,C*49",
    "$PKXR,SET,ATON-LIGHT,SEQ*5F",
    "$PKXR,SET,ATON-RACON,BUS*53",
    "$PKXR,SET,PWRCONF,2*1C",
    "$PKXR,SET,REPEAT_CTRL,OFF,30,2,20,0,25,122*44",
    "$PKXR,SET,REPEAT_SART,1*12",
    "$AIAID,002111111,1,002111111,R,C*48",
    "$AIAID,002111111,1,992111112,V,C*4F",
    "$AIAID,002111111,1,992111113,V,C*4E",
    "$AIACF,002111111,1,5330.0000,N,00815.0000,W,1,2087,2088,2087,2088,1,05,0,C*35",
    "$AIACF,992111112,1,5331.2500,N,00816.5000,W,1,2087,2088,2087,2088,1,19,1,C*3A",
    "$AIACF,992111113,1,5329.0000,N,00814.0000,W,1,2087,2088,2087,2088,1,01,2,C*38",
    "$AIACG,002111111,00,0050,0,1,1,BUOY 7^2C NORTH^2A,0050050101,C*5E",
    "$AIACG,992111112,1A,0050,0,1,1,WRECK MARK,0010010101,C*2B",
    "$AIACG,992111113,00,0050,0,1,1,SYN ^5E1,0000000000,C*5C",
    "$PKXR,SET,FUNCTION_TYPE,002111111,STD*67",
    "$PKXR,SET,FUNCTION_TYPE,992111112,RIS25*68",
    "$PKXR,SET,FUNCTION_TYPE,992111113,STD*65",
    "$AICBR,002111111,06,0,2,0,100,2250,0,2,1,300,2250,C*03",
    "$AICBR,002111111,06,1,3,30,500,4500,0,3,31,500,4500,C*00",
    "$AICBR,002111111,08,0,5,0,10,600,1,5,1,10,600,C*0E",
    "$AICBR,002111111,21,0,24,0,1000,360,1,24,3,1000,360,C*07",
    "$AICBR,002111111,21,1,,,-1,,1,,,-1,,C*05",
    "$AICBR,002111111,25,0,6,15,20,900,1,6,16,20,900,C*03",
    "$AICBR,992111112,08,0,7,0,30,360,1,7,0,30,360,C*0C",
    "$AICBR,992111112,21,0,0,10,200,180,0,0,11,200,180,C*07",
    "$AICBR,992111113,21,0,1,0,300,360,1,1,1,300,360,C*07",
    "$AIMEB,1,1,0,2,002111111,06,0,0,211000002,0,C,1P000Oh1,0*6C",
    "$AIMEB,1,1,0,1,002111111,06,1,0,211000001,1,C,0@@8,4*27",
    "$AIMEB,2,1,0,2,002111111,08,0,0,,1,C,5E@000000000000000000000000000000000000,2*25",
    "$AIMEB,2,2,0,2,002111111,08,0,0,,1,C,0000000001,2*17",
    "$AIMEB,1,1,0,2,002111111,25,0,0,,1,C,0@,0*6B",
    "$AIMEB,1,1,0,2,992111112,08,0,0,,1,C,5E@1,0*16",
    "$PKXR,SET,GPSCONF,1,3,3,0,3,0,0,3*12",
    "$PKXR,SET,AIS_CONF,1,1,0,1,0,0,1*4F",
    "$PKXR,SET,SAVE*52",
};
