sandbox.map_P0=ZED
sandbox.map_S0=4321
level3_P0=ABC
level3_S0=1234
CRC=-950670103
