# File 219: a common idle script. Tea time: the room's singer takes a cup
# (hand item 0) from the table, drinks, and puts it back.
start
model 0 -1 0
model 1 -1 1
item-load 0 0 0 0 0           # hand-item model slot 0: the cup (file 2607)
sound-load 4
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 5 0 4
rotation 0 0 -150 0
position 1 -3 0 3
rotation 1 0 40 0
motion 0 0 0 0
motion 1 0 0 0
item-position 0 8.5 3.2 1
item-rotation 0 0 0 0
item-show 0 1
camera-eye -1 7 18
camera-target 5 4 2
fade-in -1 0.5
wait 1
motion 0 0 6 0.3
wait 0.8
item-right-hand 0 0           # into her right hand
sound-play 4
turn 0 0.8 0 -30 0
wait 1
motion 0 0 7 0.3
expression 0 7
wait 2
camera-eye-move 2 2 6.5 12
turn 0 0.8 0 -150 0
wait 1
item-off-right 0 0
item-position 0 8.5 3.2 1
item-show 0 1
motion 0 0 0 0.3
expression 0 0
wait 1.5
